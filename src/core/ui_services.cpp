/*
 * Maps a button set to the answer of a closed box, which the silent services return for every
 * message box.
 */
#include "core/ui_services.h"

namespace zorv {
MsgAnswer ClosedBoxAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

// The default button passed in is not used: a YesNo box answers No even when the caller names Yes.
MsgAnswer SilentUIServices::MessageBox(const std::string&, MsgIcon, MsgButtons buttons,
                                       const std::string&, std::optional<MsgAnswer>) {
    return ClosedBoxAnswer(buttons);
}

}  // namespace zorv
