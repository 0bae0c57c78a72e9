#pragma once
// Builders of small LightWave scene texts for the scene reader's tests,
// its fuzz seeds and the seed tool.

#include <cstdio>
#include <string>
#include <vector>

namespace qeltest::scene {

struct Key {
    float value;
    float time;
    int shapeCode = 3;  // the file's code: 0 TCB, 1-2 Hermite, 3 linear, 4 step, 5 2D Bezier
    float p[6] = {};
};

inline std::string Header(float fps = 30) {
    char line[64];
    std::snprintf(line, sizeof line, "FramesPerSecond %g\r\n", fps);
    return std::string("LWSC\r\n3\r\n\r\nFirstFrame 1\r\n") + line + "\r\n";
}

// "Channel c" and its envelope block; behaviours left out when pre < 0.
inline std::string Envelope(int channel, const std::vector<Key>& keys, int pre = 1, int post = 1) {
    std::string t = "Channel " + std::to_string(channel) + "\r\n{ Envelope\r\n  " +
                    std::to_string(keys.size()) + "\r\n";
    for (const Key& k : keys) {
        char line[256];
        std::snprintf(line, sizeof line, "  Key %g %g %d %g %g %g %g %g %g\r\n", k.value, k.time,
                      k.shapeCode, k.p[0], k.p[1], k.p[2], k.p[3], k.p[4], k.p[5]);
        t += line;
    }
    if (pre >= 0) t += "  Behaviors " + std::to_string(pre) + " " + std::to_string(post) + "\r\n";
    return t + "}\r\n";
}

// Nine channels holding the given constant values (position, heading,
// pitch, bank, scale).
inline std::string Motion(const std::vector<float>& values) {
    std::string t = "NumChannels 9\r\n";
    for (int c = 0; c < 9; ++c) {
        const float v = c < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(c)]
                                                            : (c >= 6 ? 1.0f : 0.0f);
        t += Envelope(c, {{v, 0}});
    }
    return t;
}

inline std::string Object(int layer, const std::string& file) {
    return "LoadObjectLayer " + std::to_string(layer) + " " + file + "\r\nShowObject 6 2\r\n";
}

inline std::string Parent(unsigned id) {
    char line[32];
    std::snprintf(line, sizeof line, "ParentItem %08X\r\n", id);
    return line;
}

inline std::string Bone(const std::string& name, float x, float y, float z, float h, float p,
                        float b) {
    char line[160];
    std::snprintf(line, sizeof line, "BoneRestPosition %g %g %g\r\nBoneRestDirection %g %g %g\r\n",
                  x, y, z, h, p, b);
    return "AddBone\r\nBoneName " + name + "\r\n" + line;
}

// An object, a null under it, two bones, a light and a camera at x = 5.
inline std::string SmallScene(const std::string& object) {
    return Header() + Object(1, object) + Motion({}) + "AddNullObject pivot\r\n" +
           Motion({0, 1, 0}) + Parent(0x10000000) + Bone("root", 0, 0, 0, 0, 0, 0) + Motion({}) +
           Parent(0x10000000) + Bone("arm", 0, 1, 0, 90, 0, 0) + Motion({}) + Parent(0x40000000) +
           "AddLight\r\nLightColor 1 1 1\r\n" + Motion({}) + "AddCamera\r\nZoomFactor 3.2\r\n" +
           Motion({5}) + Parent(0x20000000) + "\r\n";
}

}  // namespace qeltest::scene
