// The check-box rule of the data exchange. Portable: no Windows header.
#pragma once

// The state a check box shows for a member value: 0 unchecked, 1 checked and 2 handed to
// the box as it is; any other value shows unchecked, and the member takes that 0 as well.
inline int CheckBoxState(int value) { return value >= 0 && value <= 2 ? value : 0; }
