#pragma once
// Scene 5, the load screen: the save screen's pages and thumbnails, plus
// the quick save's thumbnail on every page. Only used slots can be chosen;
// the first click selects, the second (or the load button) ends the screen
// with {1, slot}; Esc or the right button ends it with {0, -1}. Delete,
// protect and comments work as on the save screen. Opened from the title
// (over the title's picture) and over the story.

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneLoadImpl;

class CSceneLoad : public CSceneBase {
public:
    ~CSceneLoad() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneLoadImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneLoadImpl> impl_;
};
