#pragma once
// Scene 2, the settings screen, opened from the title and over the story
// (input CSceneConfigInput, fromGame 1). Page 0 holds the sound settings,
// the voice-group, effect and skip switches and the screen mode; page 1 the
// text speed, the auto-advance speed, the window opacity and the font.
// Volumes, sound switches and the screen mode act at once; Esc or a right
// click writes every value into the system data, the close button leaves
// it as it was. No output record.

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneConfigImpl;

class CSceneConfig : public CSceneBase {
public:
    ~CSceneConfig() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneConfigImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneConfigImpl> impl_;
};
