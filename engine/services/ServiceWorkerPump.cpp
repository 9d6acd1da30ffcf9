/*
 * Empties the ServiceWorker answer list from the engine's Update call.
 */
#include "engine/services/ServiceWorkerPump.h"

#include "engine/services/ServiceWorker.h"

namespace kw {

void ServiceWorkerPump::Update() { ServiceWorker::RunPending(); }

}  // namespace kw
