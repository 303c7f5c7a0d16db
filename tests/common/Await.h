#pragma once

// await(task): run() under the name the session tests use.

#include "RunTask.h"

template<typename T> T await(QCoro::Task<T> &&task)
{
    return run(std::move(task));
}
