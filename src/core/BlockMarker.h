#pragma once
// Marks a falling block: the heavy stone that crushes what it lands on. A walker struck by one dies at
// once, whatever its health. The block component of the world carries this.
class IBlock {
 public:
  virtual ~IBlock() = default;
};
