/*
 * Keeps one process-wide opener hook, built on first use; openDocument calls it when it is set,
 * else the system opener passed in.
 */
#include "opener_hook.h"

#include <utility>

namespace dxf2csv {
namespace {

Opener& openerHook() {
    static Opener hook;
    return hook;
}

} // namespace

void setOpenerHook(Opener hook) { openerHook() = std::move(hook); }

bool openDocument(const std::string& path, const Opener& system) {
    return openerHook() ? openerHook()(path) : system(path);
}

} // namespace dxf2csv
