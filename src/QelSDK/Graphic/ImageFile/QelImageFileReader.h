#pragma once
// The part every image reader shares: the surface state, an unlock that
// reports use before creation, and the creator of new empty readers of the
// reader's own class.

#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"
#include "QelSDK/Graphic/QelSurfaceState.h"

namespace QelSDK {

template <class Reader>
class CImageFileReader : public CSurfaceState<IImageFile> {
public:
    using IImageFile::Create;

    int Unlock() override {
        CheckCreated();
        return 0;
    }
    std::shared_ptr<IImageFile> Create() override { return std::make_shared<Reader>(); }

protected:
    // Create and Save of a reader that does not make or write its format:
    // reported, nothing done, and answered 1 so that no caller takes it for
    // done.
    int CreateNotBuilt() const {
        AssertReport(QEL_HERE, true, SJIS("未実装です"));
        return 1;
    }
    int SaveNotBuilt() const {
        CreateNotBuilt();
        CheckCreated();
        return 1;
    }
};

}  // namespace QelSDK
