#pragma once
// Holds one reference to a COM-style interface (an object with AddRef and
// Release), or nothing. Storing a pointer takes over the reference that its
// creator gave; copies add a reference of their own.

#include <utility>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

template <class T>
class com_ptr {
public:
    com_ptr() = default;
    // Takes over the caller's reference.
    explicit com_ptr(T* p) : p_(p) {}
    com_ptr(const com_ptr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    com_ptr(com_ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~com_ptr() { Release(); }

    com_ptr& operator=(const com_ptr& other) {
        T* p = other.p_;  // read first: `other` may be this very pointer
        if (p) p->AddRef();
        Release();
        p_ = p;
        return *this;
    }
    com_ptr& operator=(com_ptr&& other) noexcept {
        if (this != &other) {
            Release();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    // Takes over the caller's reference and releases the one held before,
    // also when both are references to the same object: the caller's
    // reference is one more, and only one is kept.
    com_ptr& operator=(T* p) {
        if (T* old = std::exchange(p_, p)) old->Release();
        return *this;
    }

    // Releases the interface held, if any; holds nothing afterwards.
    void Release() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }

    // For creation and query functions that store a new reference through
    // a T**: the interface held before is released first.
    T** ReleaseAndGetAddressOf() {
        Release();
        return &p_;
    }

    // Access asserts when nothing is held.
    T* operator->() const {
        AssertReport(QEL_HERE, p_ == nullptr, SJIS("まだ設定されていません"));
        return p_;
    }

    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace QelSDK
