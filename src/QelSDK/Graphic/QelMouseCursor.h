#pragma once
// The game's own animated cursor: the mouse extended by a sprite file
// ("system\mouse.txt") whose animations are the cursor looks. The system
// cursor is hidden while the pointer is inside the game area. Looks are
// chosen by number (-1 hides the cursor) and can be stacked so that a
// temporary look is undone by a pop. Main thread only.
//
//   cursor.Initialize(input); cursor.Load("system\\mouse.txt");
//   cursor.SetCursor(0); cursor.SetOffset(viewport.left, viewport.top);
//   each frame: cursor.Update(); ... cursor.Draw(device) last.

#include <deque>
#include <string>

#include "QelSDK/Graphic/QelSprite.h"
#include "QelSDK/Input/QelMouse.h"

namespace QelSDK {

class CRenderDevice;

class CMouseCursor : public CMouse {
public:
    CMouseCursor() = default;
    ~CMouseCursor() override = default;

    // Loads the cursor sprites and empties the stack: 0, or 1 when the file
    // does not load. Without a loaded file the cursor draws nothing and its
    // operations leave the sprite alone.
    int Load(const std::string& path);
    // -1 hides; 0 and above start that animation from its first step.
    void SetCursor(int number);
    int GetCursor() const { return cursor_; }
    void PushCursor(int number);
    // Back to the number pushed last; nothing when the stack is empty.
    void PopCursor();
    void ClearStack() { stack_.clear(); }
    std::size_t GetStackSize() const { return stack_.size(); }

    // In place of CMouse::Update, once per frame.
    void Update();
    // At the pointer, unless hidden or outside the game area.
    void Draw(CRenderDevice& device);

    const CSprite& GetSprite() const { return sprite_; }

private:
    CSprite sprite_;
    int cursor_ = -1;
    std::deque<int> stack_;
};

}  // namespace QelSDK
