#pragma once
// The focus owner of one screen's controls. Once a frame it turns the
// mouse, the keyboard and the IME into calls on its parts (hover, press,
// release, drag, keys, typed text, IME changes), moves the focus with the
// pointer and the arrow keys, and reports events to the scene through one
// callback. The scene owns the parts; a part leaves its manager when it is
// destroyed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Etc/Gui/QelGUIParts.h"

namespace QelSDK {

class CKeybord;
class CMouse;
class IIME;

// The parts that the arrow keys 37 (left), 38 (up), 39 (right) and 40
// (down) lead to, by id; -1 for none.
struct GUINEIGHBOUR {
    int left = -1;
    int up = -1;
    int right = -1;
    int down = -1;
};

// The IME values the manager saw last.
struct GUIIMESTATE {
    int clauseEnd = -1;
    int cursorPos = -1;
    int candidateCount = -1;
    int candidateSelection = -1;
    std::string composition;

    bool operator==(const GUIIMESTATE&) const = default;
};

// Answers the id of the part an arrow key leads to from the current part
// (-1 when there is none); -1 keeps the current part.
using GUINavigationCallback = std::function<int(int currentId, int key)>;

class CGUIManager {
public:
    CGUIManager() = default;
    // Parts still registered forget this manager, so destroying them later
    // touches nothing that is gone.
    ~CGUIManager();
    CGUIManager(const CGUIManager&) = delete;
    CGUIManager& operator=(const CGUIManager&) = delete;

    // Any of the three may be null. Makes the next update treat the pointer
    // as moved and the next IME check report a change.
    void SetInput(CKeybord* keybord, CMouse* mouse, IIME* ime);
    // Also becomes the callback of every registered part.
    void SetCallback(const GUIEventCallback& callback);
    void SetNavigationCallback(const GUINavigationCallback& navigation);

    // Registers the part under the id (a part registered there before, or
    // this part's own earlier registration, is removed first) and appends
    // it to the drawing order.
    void AddParts(int id, CGUIParts* part);
    // Nothing for an unknown id. The part's neighbour record stays.
    void RemoveParts(int id);
    void SetNeighbour(int id, const GUINEIGHBOUR& neighbour);

    // Gives the focus to a registered part (the old focus loses it first,
    // even when it is the same part); nothing for an unknown id.
    void SetFocus(int id);
    // Activate or deactivate the focused part without events 500 and 501.
    void ActivateFocus();
    void DeactivateFocus();
    // The next update treats the pointer as moved, so that a part enabled
    // under a still pointer gains the focus.
    void Refresh() { refresh_ = true; }

    void SetEnable(bool enabled) { enabled_ = enabled; }
    bool IsEnable() const { return enabled_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    // The screen position that part and pointer positions are relative to.
    void SetOrigin(int x, int y) { origin_ = {x, y}; }
    GUIPOINT GetOrigin() const { return origin_; }

    // Once per frame.
    void Update();
    // Parts in the order they were added.
    void Draw(CRenderDevice* device);

private:
    friend class CGUIParts;

    // One frame's input, read once at the start of the update.
    struct FrameInput {
        GUIPOINT pt;
        bool moved = false;
        bool pressed = false;
        bool released = false;
        int repeatKey = -1;
        int releasedKey = -1;
    };

    enum State { kIdle = 0, kPressed = 1, kActive = 2 };

    FrameInput ReadInput();
    void UpdateIdle(const FrameInput& in);
    void UpdatePressed(const FrameInput& in);
    void UpdateActive(const FrameInput& in);
    void KeyInputIdle(int key);
    void CheckIme();
    // Pressed and active need a focus: without one the manager reports it
    // and goes back to idle.
    bool HasFocus();
    // After a call that may reach the scene: true when the focused part was
    // removed meanwhile, which ends the frame's steps in the idle state.
    bool FocusLost();

    // The first enabled part in ascending id order that the point hits.
    CGUIParts* PartAt(GUIPOINT pt);
    // Moves the focus from the current focus to `next` (either may be null).
    void MoveFocus(CGUIParts* next);
    CGUIParts* NextPart(int key);
    CGUIParts* NeighbourOf(CGUIParts* from, int key);
    CGUIParts* Find(int id) const;
    bool Holds(const CGUIParts* part) const;
    GUIPOINT Pointer() const;
    void Report(int code);
    void Detach(CGUIParts* part);

    std::map<int, CGUIParts*> parts_;
    std::map<int, GUINEIGHBOUR> neighbours_;
    CGUIParts* focus_ = nullptr;
    std::vector<CGUIParts*> drawList_;
    GUIEventCallback callback_;
    GUINavigationCallback navigation_;
    CMouse* mouse_ = nullptr;
    CKeybord* keybord_ = nullptr;
    IIME* ime_ = nullptr;
    bool enabled_ = true;
    bool visible_ = true;
    GUIPOINT origin_;
    int state_ = kIdle;
    bool refresh_ = true;
    GUIIMESTATE imeCopy_;
};

}  // namespace QelSDK
