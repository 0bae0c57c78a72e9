#pragma once
// The adventure scene's picture part: the numbered layers, the camera and
// the per-frame picture steps, usable on its own (the scene joins it with
// its script part and windows).
//
//   CSceneAdvPicture picture;  picture.GetCamera().Reset();
//   picture.GetLayer(10).LoadBG("adv\\bg\\bg0300500.png");
//   each frame: picture.UpdateFrame();  picture.DrawLayers(device, 0);
//   resume data: picture.SaveLayers(parser) / picture.RestoreLayers(...)
#include <map>
#include <memory>
#include <vector>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "scene/adv/CADVCamera.h"
#include "scene/adv/CScriptLayer.h"

class CSceneAdvPicture {
public:
    // The layer of that number, made with the default values when missing.
    CScriptLayer& GetLayer(int number);
    CScriptLayer* FindLayer(int number);
    // Starts an erase fade (kind 1-5) and removes the layer when it is done
    // at once (0 frames).
    void EraseLayer(int number, int kind, int frames);
    void EraseMask(int number, const std::string& maskPath, int frames);
    void ResetLayer(int number) { layers_.erase(number); }
    void ClearLayers() { layers_.clear(); }
    const std::map<int, CScriptLayer>& Layers() const { return layers_; }

    CADVCamera& GetCamera() { return camera_; }

    // Layers whose erase fade is done are removed, the others updated in
    // ascending number; then the camera.
    void UpdateFrame();
    // Every running transition of the layers and the camera to its end.
    void FinishTransitions();
    // Under the camera, from the highest layer number to the lowest; the
    // camera is set again after a drawer that changed the view.
    void DrawLayers(QelSDK::CRenderDevice& device, int pass);

    // One "layer" tag per layer (value 0 the number) in ascending order.
    std::vector<std::shared_ptr<QelSDK::CDataTag>> SaveLayers() const;
    std::shared_ptr<QelSDK::CDataTag> SaveCamera() const;
    // A "layer" tag: value 0 the number, then the layer's values.
    void RestoreLayer(const QelSDK::CDataTag& tag);
    void RestoreCamera(const QelSDK::CDataTag& tag) { camera_.Restore(tag); }

private:
    std::map<int, CScriptLayer> layers_;
    CADVCamera camera_;
};
