#pragma once

#include <memory>
#include <utility>

#include "framework/app.h"

namespace blocking_settle_detail {

// Holds a call for a blocking job; a call still unsettled when the job is gone answers "worker".
template <class Call>
struct PendingCall {
  explicit PendingCall(Call owned) : call(std::move(owned)) {}
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;
  ~PendingCall() {
    if (!call.settled()) call.reject("worker");
  }
  Call call;
};

}  // namespace blocking_settle_detail

// Moves `call` into a job on `runtime`'s blocking pool, so that no worker of the runtime
// waits for it; `job(call)` settles it. A job that ends without settling it (it failed,
// or the pool dropped it) answers "worker".
template <class Call, class Job>
void settle_on_blocking_pool(framework::Runtime& runtime, Call call, Job job) {
  auto pending = std::make_shared<blocking_settle_detail::PendingCall<Call>>(std::move(call));
  (void)runtime.spawn_blocking<void>([pending, job = std::move(job)] { job(pending->call); });
}

// The same on the blocking pool of the call's own application.
template <class Job>
void settle_on_blocking_pool(framework::Invocation call, Job job) {
  framework::Runtime& runtime = call.app().runtime();
  settle_on_blocking_pool(runtime, std::move(call), std::move(job));
}
