// Long work of the trainer's tabs, off the window's thread: one job at a time on a std::jthread,
// stopped through its std::stop_token. What the job tells of its progress, and its result, are
// handed to the window's thread. A job cancelled, or one that stopped, hands on no result. The
// destructor cancels the job and waits for its thread, so that no work outlives its owner (nor
// the program's static data, when the owner goes before the end of main).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

class Job : public QObject {
    Q_OBJECT

public:
    // Progress for people, called on the job's thread: a short text.
    using Report = std::function<void(const std::string &)>;

    Job() = default;
    ~Job() override;

    // From the start until its end is seen on the window's thread, cancelled or not.
    bool running() const { return running_; }

    // Runs work(stop, report) on a thread of its own; false, doing nothing, while a job runs.
    // work returns a std::optional, empty when it stopped (or could not be done). On the
    // window's thread, progress(text) gets each text reported until the job is cancelled, and
    // done(result) the result of a job that was not cancelled and gave one.
    template <typename Work, typename Done>
    bool start(Work work, Done done, std::function<void(const QString &)> progress = {})
    {
        Parts parts = partsOf(std::move(work), std::move(done));
        return launch(std::move(parts.work), std::move(parts.done), std::move(progress));
    }

    // As start, for work that a newer choice makes moot (a file chosen again): a job that runs is
    // cancelled, and this one starts as soon as that job's thread has ended, without waiting for
    // it here; a later replace before then takes this one's place.
    template <typename Work, typename Done>
    void replace(Work work, Done done, std::function<void(const QString &)> progress = {})
    {
        Parts parts = partsOf(std::move(work), std::move(done));
        if (!running_) {
            launch(std::move(parts.work), std::move(parts.done), std::move(progress));
            return;
        }
        cancel();
        next_ = {std::move(parts.work), std::move(parts.done), std::move(progress)};
    }

    // Asks the work to stop, and drops a job waiting to replace it; nothing of either is handed
    // on after this. Its thread ends soon after, when the work next looks at its stop token.
    void cancel();
    // Waits for the job's thread and hands on what it left at once (for tests).
    void wait();

private:
    using Task = std::function<bool(std::stop_token, const Report &)>;
    struct Parts {
        Task work;  // true when it left a result
        std::function<void()> done;
        std::function<void(const QString &)> progress;
    };

    template <typename Work, typename Done>
    static Parts partsOf(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work &, std::stop_token, const Report &>;
        auto result = std::make_shared<Result>();
        return {[work = std::move(work), result](std::stop_token stop, const Report &report) mutable {
                    *result = work(std::move(stop), report);
                    return result->has_value();
                },
            [done = std::move(done), result] { done(std::move(**result)); }, {}};
    }

    bool launch(std::function<bool(std::stop_token, const Report &)> work, std::function<void()> done,
        std::function<void(const QString &)> progress);
    void ended(bool made);

    std::jthread thread_;
    bool running_ = false;
    bool cancelled_ = false;
    std::function<void()> done_;
    std::function<void(const QString &)> progress_;
    std::optional<Parts> next_;  // to start when the cancelled job ends
};
