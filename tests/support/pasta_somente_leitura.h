// Makes a folder and everything below it read-only for the time of a test, for root too: as
// root the folder is bind-mounted onto itself read-only (writes fail with EROFS); otherwise
// its permissions and those of its subfolders and files lose the write bits.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zorv::test {

class PastaSomenteLeitura {
  public:
    explicit PastaSomenteLeitura(std::string pasta);
    ~PastaSomenteLeitura();
    PastaSomenteLeitura(const PastaSomenteLeitura&) = delete;
    PastaSomenteLeitura& operator=(const PastaSomenteLeitura&) = delete;

    // False when the folder could not be made read-only here (root without the right to
    // mount); the test skips then.
    bool Ativa() const { return ativa_; }

  private:
    std::string pasta_;
    bool montada_ = false;
    bool ativa_ = false;
    std::vector<std::pair<std::string, unsigned>> modos_;  // restored afterwards
};

}  // namespace zorv::test
