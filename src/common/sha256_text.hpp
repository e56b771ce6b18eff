#pragma once
// SHA-256 digests as lower-case hexadecimal text, whole or fed piece by piece.
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace qm {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  // A copy carries on from what was fed so far, so shared openings are hashed once.
  Sha256(const Sha256& other);
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  // 64 lower-case hexadecimal digits; the digest is spent afterwards.
  std::string finish_hex();

 private:
  struct Free {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> context_;
};

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// Exactly 64 hexadecimal digits, in either case.
bool is_sha256_hex(std::string_view text);

}  // namespace qm
