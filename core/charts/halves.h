// Work over every class of deals on both cores: the upper half on a std::jthread, the lower on
// the caller's thread. Either half stops when the caller asks it to or when the other half has
// failed; nothing is thrown across threads.
#pragma once

#include <cstddef>
#include <exception>
#include <stop_token>
#include <thread>
#include <utility>

// What a half looks at now and then: whether to stop.
class HalfStop {
public:
    HalfStop(std::stop_token caller, std::stop_token other) : caller_(std::move(caller)), other_(std::move(other)) {}
    bool Requested() const { return caller_.stop_requested() || other_.stop_requested(); }

private:
    std::stop_token caller_, other_;
};

// Calls work(half, from, to, const HalfStop &) for half 1, [size / 2, size), on a thread of its
// own and for half 0, [0, size / 2), here, and returns when both are done. An exception of either half stops the
// other and is thrown here once both are done. False when the caller's stop was requested: the
// work may then be done in part only.
template <typename Work>
bool InHalves(std::size_t size, const std::stop_token &stop, Work &&work)
{
    std::stop_source failed;  // the upper half threw
    std::exception_ptr fault;
    {
        // The thread's own stop is requested by its destructor when the lower half throws.
        std::jthread upper([&](std::stop_token own) {
            try {
                work(std::size_t{1}, size / 2, size, HalfStop(stop, own));
            } catch (...) {
                fault = std::current_exception();
                failed.request_stop();
            }
        });
        work(std::size_t{0}, std::size_t{0}, size / 2, HalfStop(stop, failed.get_token()));
        upper.join();  // to the end: leaving the block would ask it to stop
    }
    if (fault)
        std::rethrow_exception(fault);
    return !stop.stop_requested();
}
