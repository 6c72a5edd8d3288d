/*
 * Runs a peer's handlers from copies and schedules its deletion before the one hang-up call.
 */
#include "qt/local_channel.h"

namespace harmovel::platform {

void LocalPeer::Readable() {
    if (const auto handler = onRead_) handler();
}

void LocalPeer::HungUp() {
    if (hungUp_) return;
    hungUp_ = true;
    deleteLater();
    if (const auto handler = onHangUp_) handler();
}

}  // namespace harmovel::platform
