// The LightWave object reader over arbitrary bytes.
#include "ModelFuzz.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserLightWaveObject.h"

// Calls QuietDiagnostics once, before any input; each input then goes whole to modelfuzz::Run,
// whose result libFuzzer receives unchanged.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return modelfuzz::Run<QelSDK::CModelFileParserLightWaveObject>(data, size);
}
