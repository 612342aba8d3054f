#pragma once

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace melvo {

// The threads of long work that are alive, counted so that the program's
// end and the tests can see them go.
class WorkThreads {
 public:
  static int alive();
  // Waits until none is alive, at most limit; whether none is.
  static bool waitUntilNoneAlive(std::chrono::milliseconds limit);

 private:
  template <typename Item, typename Outcome>
  friend class BackgroundJob;
  static void started();
  static void ended();
  // Lowers the calling thread's priority, so that the window thread, and
  // its repaints, never wait for the processor behind long work; threads
  // the work starts inherit it.
  static void yieldToTheWindow();
};

namespace job_detail {

// How the results of one run travel from its thread to the window thread.
template <typename Item, typename Outcome>
struct Mailbox {
  std::mutex mutex;
  std::condition_variable roomFreed;
  std::condition_variable ended;   // the outcome is there
  std::deque<Item> items;          // handed over, not yet delivered
  std::optional<Outcome> outcome;  // the run's end
  bool cancelled = false;
};

// Lets the runs of one job follow each other: a run waits for the one
// before to end, but at most a given time, in case it is stuck.
class Lane {
 public:
  bool enter(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    if (!m_freed.wait_for(lock, limit, [this] { return !m_taken; })) return false;
    m_taken = true;
    return true;
  }
  void leave() {
    const std::lock_guard lock(m_mutex);
    m_taken = false;
    m_freed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_freed;
  bool m_taken = false;
};

}  // namespace job_detail

// What a run's work sees on its thread: where its results go and whether it
// is to stop. A cancelled run's results go nowhere.
template <typename Item, typename Outcome>
class JobSink {
 public:
  explicit JobSink(std::shared_ptr<job_detail::Mailbox<Item, Outcome>> mailbox) : m_mailbox(std::move(mailbox)) {}

  bool cancelled() const {
    const std::lock_guard lock(m_mailbox->mutex);
    return m_mailbox->cancelled;
  }
  // Hands one result over; waits while the window has many not taken yet.
  void add(Item item) {
    std::unique_lock lock(m_mailbox->mutex);
    m_mailbox->roomFreed.wait(lock, [&] { return m_mailbox->cancelled || m_mailbox->items.size() < kMostWaiting; });
    if (!m_mailbox->cancelled) m_mailbox->items.push_back(std::move(item));
  }

 private:
  static constexpr std::size_t kMostWaiting = 16384;
  std::shared_ptr<job_detail::Mailbox<Item, Outcome>> m_mailbox;
};

// Long work run on a thread of its own, its results handed to the window
// thread in batches: one every 16 ms, as many as the window takes in a few
// milliseconds, in the order the work produced them, then its outcome. The window thread never
// waits for the work, and the work never touches the window thread's
// objects: it only fills the mailbox that the window thread empties. Cancelling a run (or starting the next,
// or destroying the job) makes its sink say so, and nothing of it reaches
// the window any more; a run blocked in a file system that stopped
// answering is left to end on its own. Runs of one job follow each other:
// the next begins once the one before has ended, or after a second when
// that one is stuck.
template <typename Item, typename Outcome>
class BackgroundJob {
 public:
  using Sink = JobSink<Item, Outcome>;
  using Work = std::function<Outcome(Sink&)>;
  // Both are called on the window thread.
  using Deliver = std::function<void(std::vector<Item>& batch)>;
  using Finish = std::function<void(Outcome& outcome)>;

  // A batch holds at most mostPerBatch results, and fewer when the window
  // takes long over them: one batch a tick must leave the window time to
  // repaint within the frame.
  BackgroundJob(std::size_t mostPerBatch, Deliver deliver, Finish finish)
      : m_mostPerBatch(mostPerBatch),
        m_batchSize(std::min(mostPerBatch, kFirstBatch)),
        m_deliver(std::move(deliver)),
        m_finish(std::move(finish)) {
    m_ticks.setInterval(kBatchInterval);
    QObject::connect(&m_ticks, &QTimer::timeout, &m_ticks, [this] { deliverBatch(); });
  }
  ~BackgroundJob() { cancel(); }
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts work on a new thread, cancelling the run before. Work must not
  // throw; it returns its failures in its outcome. Throws std::system_error
  // when the system gives no thread.
  void start(Work work) {
    cancel();
    auto mailbox = std::make_shared<Mailbox>();
    WorkThreads::started();
    try {
      std::thread(run, mailbox, m_lane, std::move(work)).detach();
    } catch (...) {
      WorkThreads::ended();
      throw;
    }
    m_mailbox = std::move(mailbox);
    m_ticks.start();
  }

  // Nothing more of the running work reaches the window; its thread stops
  // at its next check.
  void cancel() {
    m_ticks.stop();
    if (!m_mailbox) return;
    {
      const std::lock_guard lock(m_mailbox->mutex);
      m_mailbox->cancelled = true;
      m_mailbox->items.clear();
    }
    m_mailbox->roomFreed.notify_all();
    m_mailbox.reset();
  }

  // From start() until the outcome has been handed to finish, unless cancelled.
  bool isRunning() const { return m_mailbox != nullptr; }

  // Waits at most limit (no longer than a frame) for the running work to
  // end; when it does, delivers all of it and finishes now, and says so.
  // Short work then ends within the user's action, without a turn of the
  // event loop, while long work goes on as ever.
  bool finishWithin(std::chrono::milliseconds limit) {
    if (!m_mailbox) return false;
    {
      std::unique_lock lock(m_mailbox->mutex);
      if (!m_mailbox->ended.wait_for(lock, limit, [this] { return m_mailbox->outcome.has_value(); })) return false;
    }
    const std::shared_ptr<Mailbox> running = m_mailbox;
    while (m_mailbox == running) deliverBatch();
    return true;
  }

 private:
  using Mailbox = job_detail::Mailbox<Item, Outcome>;
  static constexpr std::chrono::milliseconds kBatchInterval{16};
  static constexpr std::chrono::milliseconds kBatchBudget{4};
  static constexpr std::size_t kLeastPerBatch = 16;
  static constexpr std::size_t kFirstBatch = 64;  // until the window's speed is known
  static constexpr std::chrono::milliseconds kLongestWaitForTheRunBefore{1000};

  static void run(std::shared_ptr<Mailbox> mailbox, std::shared_ptr<job_detail::Lane> lane, Work work) {
    WorkThreads::yieldToTheWindow();
    {
      const bool entered = lane->enter(kLongestWaitForTheRunBefore);
      Sink sink(mailbox);
      std::optional<Outcome> outcome;
      if (!sink.cancelled()) outcome = work(sink);
      work = nullptr;
      if (entered) lane->leave();
      const std::lock_guard lock(mailbox->mutex);
      mailbox->outcome = std::move(outcome);
      mailbox->ended.notify_all();
    }
    mailbox.reset();
    WorkThreads::ended();
  }

  // Hands the window one batch of what has come, and the outcome once
  // everything before it is delivered.
  void deliverBatch() {
    if (!m_mailbox) return;
    std::vector<Item> batch;
    std::optional<Outcome> outcome;
    bool more = false;
    {
      const std::lock_guard lock(m_mailbox->mutex);
      std::deque<Item>& items = m_mailbox->items;
      const auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), m_batchSize));
      batch.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(end));
      items.erase(items.begin(), end);
      more = !items.empty();
      if (!more && m_mailbox->outcome) outcome = std::move(m_mailbox->outcome);
    }
    m_mailbox->roomFreed.notify_all();
    const std::shared_ptr<Mailbox> delivering = m_mailbox;
    if (!batch.empty()) deliverTimed(batch);
    if (delivering != m_mailbox) return;  // the delivery cancelled or restarted the work
    // What waits goes in the next turn of the event loop, once the window
    // has handled its input and repainted.
    if (more) {
      QTimer::singleShot(0, &m_ticks, [this, delivering] {
        if (delivering == m_mailbox) deliverBatch();
      });
    }
    if (!outcome) return;
    m_ticks.stop();
    m_mailbox.reset();
    m_finish(*outcome);
  }

  // The next batch is as large as the window can take in kBatchBudget, by
  // what this one cost it.
  void deliverTimed(std::vector<Item>& batch) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t size = batch.size();
    m_deliver(batch);
    const auto took = std::chrono::steady_clock::now() - start;
    if (size < m_batchSize && took < kBatchBudget) return;  // a small batch tells little
    const double perItem = std::chrono::duration<double>(took).count() / static_cast<double>(size);
    const double fits = std::chrono::duration<double>(kBatchBudget).count() / std::max(perItem, 1e-9);
    m_batchSize = std::clamp(static_cast<std::size_t>(fits), kLeastPerBatch, m_mostPerBatch);
  }

  const std::size_t m_mostPerBatch;
  std::size_t m_batchSize;
  Deliver m_deliver;
  Finish m_finish;
  QTimer m_ticks;
  std::shared_ptr<Mailbox> m_mailbox;
  std::shared_ptr<job_detail::Lane> m_lane = std::make_shared<job_detail::Lane>();
};

// Long work that hands over no results on its way, only its outcome.
struct NoItem {};
template <typename Outcome>
class BackgroundTask : public BackgroundJob<NoItem, Outcome> {
 public:
  explicit BackgroundTask(typename BackgroundJob<NoItem, Outcome>::Finish finish)
      : BackgroundJob<NoItem, Outcome>(
            1, [](std::vector<NoItem>&) {}, std::move(finish)) {}
};

}  // namespace melvo
