#pragma once
// A SHA-256 fed piece by piece, for installers hashed while they stream to disk.
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace qm::app_update {

class Sha256Digest {
public:
  Sha256Digest();
  ~Sha256Digest();
  Sha256Digest(const Sha256Digest&) = delete;
  Sha256Digest& operator=(const Sha256Digest&) = delete;

  void update(std::string_view bytes);
  // 64 lower-case hexadecimal digits; the digest is spent afterwards.
  std::string finish_hex();

private:
  struct Free {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> context_;
};

}  // namespace qm::app_update
