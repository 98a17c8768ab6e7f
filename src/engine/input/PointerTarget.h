#pragma once
// What a component implements to hear presses on its object's collider:
//   OnMouseDown        the press started on this object (it was the topmost collider)
//   OnMouseUp          that press ended, wherever the pointer is now
//   OnMouseUpAsButton  that press ended over this same object (a click)
// Every enabled component of the pressed object that derives from PointerTarget hears them.
// Presses the interface took (a dialog over the board) never reach the world.

namespace eng {

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
};

}  // namespace eng
