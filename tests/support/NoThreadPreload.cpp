#include <cerrno>

#include <pthread.h>

// Preloaded into a program under test: no thread can be created, as when the
// user's processes are at their limit.
extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}
