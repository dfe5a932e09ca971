// The window property (SetProp, any data but null) of a top-level window
// whose caption and borders the application draws itself, as a skinned
// form's are, though its styles ask for the system's frame: a desktop that
// frames its windows gives this one no frame of its own and shows it whole.
#pragma once

namespace kx {

constexpr const char* kOwnFrameProp = "kx.OwnFrame";

} // namespace kx
