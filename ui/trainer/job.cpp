/*
 * Runs one job at a time on a std::jthread, with its progress texts and its end brought back to
 * this object's thread as queued calls. ended joins the thread, calls done only for a result that
 * was not cancelled, then starts any job that replace queued.
 */
#include "job.h"

#include <QCoreApplication>

Job::~Job()
{
    cancel();
    if (thread_.joinable())
        thread_.join();
}

bool Job::launch(std::function<bool(std::stop_token, const Report &)> work, std::function<void()> done,
    std::function<void(const QString &)> progress)
{
    if (running_)
        return false;
    if (thread_.joinable())
        thread_.join();  // its end was handed on: it has returned or is about to
    running_ = true;
    cancelled_ = false;
    done_ = std::move(done);
    progress_ = std::move(progress);
    thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        const Report report = [this](const std::string &text) {
            // Queued, so progress_ is read only on this object's thread; texts that arrive after a
            // cancel are dropped there.
            QMetaObject::invokeMethod(this, [this, text = QString::fromStdString(text)] {
                if (running_ && !cancelled_ && progress_)
                    progress_(text);
            }, Qt::QueuedConnection);
        };
        bool made = false;
        try {
            made = work(stop, report);
        } catch (...) {
            made = false;  // a job that fails hands on nothing, as one that stopped
        }
        QMetaObject::invokeMethod(this, [this, made] { ended(made); }, Qt::QueuedConnection);
    });
    return true;
}

void Job::cancel()
{
    next_.reset();
    if (!running_)
        return;
    cancelled_ = true;
    thread_.request_stop();
}

void Job::wait()
{
    if (!running_)
        return;
    thread_.join();
    // Delivers the queued call to ended at once, so a test sees done run before wait returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Job::ended(bool made)
{
    if (thread_.joinable())
        thread_.join();
    running_ = false;
    std::function<void()> done = std::move(done_);
    done_ = {};
    progress_ = {};
    if (made && !cancelled_)
        done();
    // Skipped when done itself started a new job.
    if (next_ && !running_) {
        Parts next = std::move(*next_);
        next_.reset();
        launch(std::move(next.work), std::move(next.done), std::move(next.progress));
    }
}
