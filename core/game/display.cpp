#include "display.h"

#include <cassert>

namespace {

GameDisplay *display = nullptr;

}  // namespace

void AttachDisplay(GameDisplay &d)
{
    display = &d;
}

GameDisplay &TheDisplay()
{
    assert(display && "no display attached: call AttachDisplay first");
    return *display;
}
