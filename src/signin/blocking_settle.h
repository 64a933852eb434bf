#pragma once

#include <expected>
#include <memory>
#include <string>
#include <utility>

#include "framework/app.h"

// Moves `call` into a job on the runtime's blocking pool, so that no worker of the
// runtime waits for it; the job's result settles the call. A job that ends without a
// result (it failed, or the pool dropped it) answers "worker".
template <class Job>
void settle_on_blocking_pool(framework::Invocation call, Job job) {
  struct Pending {
    framework::Invocation call;
    ~Pending() {
      if (!call.settled()) call.reject("worker");
    }
  };
  framework::Runtime& runtime = call.app().runtime();
  auto pending = std::make_shared<Pending>(Pending{std::move(call)});
  (void)runtime.spawn_blocking<void>([pending, job = std::move(job)]() mutable { pending->call.settle(job()); });
}
