#pragma once
// A list of keys played one after the other: each key is a value and the
// number of frames taken to reach it from the value before. The banner's
// fades and the layer effects run on these, over bytes, floats and ints.
//
// Typical use:
//   CByteKeyTrack alpha;
//   alpha.SetKeys(keys, 3);
//   every frame: if (!alpha.IsEnd()) alpha.Step(); draw with alpha.GetValue();
// A looping track is stepped while not at its end and restarted with
// Seek (0) once it is.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"

template <class T>
class CKeyTrack {
public:
    struct Key {
        T value;
        std::int32_t frames;
    };

    // Copies the keys and starts at the first: from 0 to its value over
    // its frames.
    void SetKeys(const Key* keys, int count) {
        keys_.assign(keys, keys + std::max(count, 0));
        index_ = 0;
        segment_ = {};
        if (!keys_.empty()) segment_ = {T{}, keys_[0].value, keys_[0].frames, 0};
    }

    // One frame on. A finished segment moves to the next key, which starts
    // from the value reached; a key of 0 frames takes its value at once.
    void Step() {
        if (Running()) {
            Advance();
            return;
        }
        if (index_ < static_cast<int>(keys_.size())) {
            ++index_;
            if (index_ < static_cast<int>(keys_.size())) {
                const Key& key = keys_[static_cast<std::size_t>(index_)];
                segment_ = {segment_.GetValue(), key.value, key.frames, 0};
            }
        }
        Advance();
    }

    // No keys, or the last key's segment is done (or stepped past).
    bool IsEnd() const {
        return keys_.empty() || (!Running() && index_ >= static_cast<int>(keys_.size()) - 1);
    }

    T GetValue() const { return segment_.GetValue(); }

    // Restarts the track at frame t: on the first key whose span reaches
    // t, from the previous key's value (0 before the first); beyond the
    // last key it rests on the last key's value.
    void Seek(int t) {
        index_ = 0;
        if (keys_.empty()) {
            segment_ = {};
            return;
        }
        std::int64_t before = 0;
        T previous{};
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const Key& key = keys_[i];
            std::int64_t frames = std::max<std::int32_t>(key.frames, 0);
            if (t <= before + frames || i + 1 == keys_.size()) {
                std::int64_t elapsed = std::clamp<std::int64_t>(t - before, 0, frames);
                index_ = static_cast<int>(i);
                segment_ = {previous, key.value, key.frames, static_cast<int>(elapsed)};
                return;
            }
            before += frames;
            previous = key.value;
        }
    }

    int GetIndex() const { return index_; }
    int GetKeyCount() const { return static_cast<int>(keys_.size()); }

private:
    bool Running() const { return segment_.frames != 0 && segment_.elapsed < segment_.frames; }
    void Advance() {
        if (segment_.elapsed < INT_MAX) ++segment_.elapsed;
    }

    std::vector<Key> keys_;
    QelSDK::CLinearValue<T> segment_;
    int index_ = 0;
};

using CByteKeyTrack = CKeyTrack<unsigned char>;
using CFloatKeyTrack = CKeyTrack<float>;
using CIntKeyTrack = CKeyTrack<int>;
