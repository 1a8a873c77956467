/*
 * Counts live scopes in one plain integer, which running() compares with zero.
 */
#include "platform/core/BusyWork.h"

namespace velm {

namespace {
int g_depth = 0;
}  // namespace

BusyWork::BusyWork() { ++g_depth; }

BusyWork::~BusyWork() { --g_depth; }

bool BusyWork::running() { return g_depth > 0; }

}  // namespace velm
