// Cancellation of awaited tasks. The token shares its state with the source, so it stays safe to
// read after the source was disposed.
#pragma once

#include <memory>
#include <stdexcept>

namespace engine {

// Thrown inside a task when its token was cancelled or its owner destroyed; caught by the caller
// that cancelled (or silently dropped by a fire-and-forget task).
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

struct CancellationState {
    bool cancelled = false;
    bool disposed = false;
};

class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationState> s) : state_(std::move(s)) {}
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    bool CanBeCanceled() const { return state_ != nullptr; }

private:
    std::shared_ptr<CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<CancellationState>()) {}
    void Cancel() { state_->cancelled = true; }
    void Dispose() { state_->disposed = true; }
    bool IsCancellationRequested() const { return state_->cancelled; }
    bool disposed() const { return state_->disposed; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<CancellationState> state_;
};

}  // namespace engine
