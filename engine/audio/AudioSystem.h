#pragma once
namespace eng {
class AudioSystem {};
}  // namespace eng
