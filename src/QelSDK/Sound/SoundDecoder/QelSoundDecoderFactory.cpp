/*
 * Keeps one unopened prototype per sound format, asks each about a file name, and hands out a
 * fresh decoder from the first that accepts.
 */
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderFactory.h"

#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderOggVorbis.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderWave.h"

namespace QelSDK {

CSoundDecoderFactory::CSoundDecoderFactory() {
    prototypes_["wave"] = std::make_shared<CSoundDecoderWave>();
    prototypes_["oggvorbis"] = std::make_shared<CSoundDecoderOggVorbis>();
}

int CSoundDecoderFactory::CreateDecoder(const std::string& fileName,
                                        std::shared_ptr<ISoundDecoder>& decoder) {
    // An Ogg stream named "a.wav" goes to "oggvorbis", whose key sorts before "wave".
    for (auto& [key, prototype] : prototypes_) {
        if (prototype->Probe(fileName) == 0) {
            decoder = prototype->Create();
            return 0;
        }
    }
    return 1;
}

}  // namespace QelSDK
