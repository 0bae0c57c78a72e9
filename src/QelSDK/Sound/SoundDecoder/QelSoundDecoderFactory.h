#pragma once
// Picks the decoder for a sound file: the prototypes are asked in the
// order of their keys, and the first that takes the file makes a decoder.

#include <map>
#include <memory>
#include <string>

#include "QelSDK/Sound/SoundDecoder/QelSoundDecoder.h"

namespace QelSDK {

class CSoundDecoderFactory {
public:
    // Registers "oggvorbis" and "wave".
    CSoundDecoderFactory();

    // 0 with a new decoder, 1 when no decoder takes the file.
    int CreateDecoder(const std::string& fileName, std::shared_ptr<ISoundDecoder>& decoder);

private:
    std::map<std::string, std::shared_ptr<ISoundDecoder>> prototypes_;
};

}  // namespace QelSDK
