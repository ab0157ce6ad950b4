/*
 * Computes a digest in one call through a temporary OpenSSL context, freed on success and failure
 * alike.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

namespace platform {

bool Md5(const void* data, size_t n, Md5Digest& out) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return false;
    unsigned int len = 0;
    // The chain stops at the first step that fails.
    const bool ok = EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, data, n) == 1 &&
                    EVP_DigestFinal_ex(ctx, out.data(), &len) == 1 && len == out.size();
    EVP_MD_CTX_free(ctx);
    return ok;
}

}  // namespace platform
