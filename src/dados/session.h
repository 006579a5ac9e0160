// The session the database and its data sets belong to: activating it lets them connect,
// deactivating it disconnects every database of the session.
#pragma once

#include <string>
#include <vector>

namespace zorv {

class TDatabase;

class TSession {
  public:
    explicit TSession(std::string sessionName = "") : SessionName(std::move(sessionName)) {}
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    std::string SessionName;

    bool Active() const { return active_; }
    void Open() { active_ = true; }
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }

  private:
    friend class TDatabase;
    std::vector<TDatabase*> databases_;
    bool active_ = true;
};

}  // namespace zorv
