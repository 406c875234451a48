#pragma once

namespace korvalo {

// What "Select Port" answers with Ok: the option (0 .. 3 for Comm 1 .. 4, 4 for Auto) and the
// row of the recorder type its box names, -1 when the text names none (the type stays).
struct PortDialogChoice {
    int port = 0;
    int typeRow = -1;
};

} // namespace korvalo
