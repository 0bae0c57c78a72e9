/*
 * Keeps the adventure scene's numbered layers in an ordered map beside one camera, and steps,
 * draws and saves them. The sorted key gives every walk its order: updates and saving run upwards,
 * drawing runs downwards, so low numbers end up on top. Erasing only starts a fade; a layer leaves
 * the map once it reports that fade done.
 */
#include "scene/adv/CSceneAdvPicture.h"

#include "scene/adv/CLayerDraw.h"

using namespace QelSDK;

CScriptLayer& CSceneAdvPicture::GetLayer(int number) { return layers_[number]; }

CScriptLayer* CSceneAdvPicture::FindLayer(int number) {
    auto it = layers_.find(number);
    return it == layers_.end() ? nullptr : &it->second;
}

// With a fade still running the layer stays in the map, and UpdateFrame removes it later.
void CSceneAdvPicture::EraseLayer(int number, int kind, int frames) {
    CScriptLayer& layer = GetLayer(number);
    layer.StartEraseFade(kind, frames);
    if (layer.IsEraseDone()) layers_.erase(number);
}

void CSceneAdvPicture::EraseMask(int number, const std::string& maskPath, int frames) {
    CScriptLayer& layer = GetLayer(number);
    layer.StartMaskFade(maskPath, frames);
    if (layer.IsEraseDone()) layers_.erase(number);
}

void CSceneAdvPicture::UpdateFrame() {
    for (auto it = layers_.begin(); it != layers_.end();) {
        // Tested before Update, so a fade that ends in this frame's Update keeps its layer until
        // the next call.
        if (it->second.IsEraseDone()) {
            it = layers_.erase(it);
            continue;
        }
        it->second.Update();
        ++it;
    }
    camera_.Update();
}

void CSceneAdvPicture::FinishTransitions() {
    for (auto& [number, layer] : layers_) layer.FinishChannels();
    camera_.Finish();
}

void CSceneAdvPicture::DrawLayers(CRenderDevice& device, int pass) {
    device.SetCamera(camera_.GetCamera());
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if (it->second.Draw(device, pass)) device.SetCamera(camera_.GetCamera());
    device.SetBlendMode(0);
}

std::vector<std::shared_ptr<CDataTag>> CSceneAdvPicture::SaveLayers() const {
    std::vector<std::shared_ptr<CDataTag>> tags;
    for (const auto& [number, layer] : layers_) {
        auto tag = std::make_shared<CDataTag>();
        tag->SetName("layer");
        // The number must go in first: RestoreLayer reads it at index 0 and the layer's values
        // from 1.
        tag->AddInt(number);
        layer.Save(*tag);
        tags.push_back(tag);
    }
    return tags;
}

std::shared_ptr<CDataTag> CSceneAdvPicture::SaveCamera() const {
    auto tag = std::make_shared<CDataTag>();
    tag->SetName("camera");
    camera_.Save(*tag);
    return tag;
}

void CSceneAdvPicture::RestoreLayer(const CDataTag& tag) {
    GetLayer(TagInt(tag, 0)).Restore(tag, 1);
}
