// The signed envelope against raw zlib on the same bytes: building, signing
// and encoding a request, then checking and decoding it as the service does,
// beside a plain deflate + inflate of the request document.
#include <benchmark/benchmark.h>

#include <string>

#include "common/GbkCodec.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "protocol/Routes.h"
#include "protocol/SigningKey.h"
#include "protocol/TdgXml.h"

namespace {

// A body of about `size` bytes that looks like the service's traffic: rows of
// issues, draw codes, amounts and a few Chinese words.
std::string Body(size_t size) {
  std::string body = R"(<trade username="张三" password="secret" lottype="23" fileorcode=")";
  unsigned seed = 12345;
  std::string rows;
  while (body.size() + rows.size() < size) {
    seed = seed * 1103515245u + 12345u;
    unsigned v = (seed >> 8) % 100000;
    rows += "R5|0" + std::to_string(v % 9 + 1) + ",0" + std::to_string((v / 9) % 9 + 1) + "," +
            std::to_string(10 + v % 12) + ";";
  }
  body += rows + R"(" content="客户端合买代购" />)";
  return body;
}

const protocol::SigningKey& Key() {
  static protocol::SigningKey key("k3y-for-benchmarks-0123");
  return key;
}

void BM_EnvelopePlain(benchmark::State& state) {
  std::string body = Body(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Client: build, convert once to GBK, encode, sign, as the plain route does.
    std::string payload = protocol::PlainRequestPayload("8101", body);
    std::string form = protocol::SignedFormBody(payload, Key(), protocol::DigestCase::Upper);
    // Service: check the digest, decode, read the sid.
    auto decoded = protocol::VerifySignedRequest(form, Key());
    if (!decoded.ok) state.SkipWithError("envelope refused");
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}

void BM_EnvelopePooled(benchmark::State& state) {
  std::string body = Body(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The pooled route also parses the request and writes it back out.
    protocol::TdgReqXml request("", "", "");
    request.LoadXml(protocol::BuildRequestText("8101", body));
    std::string payload = request.GetEncodedXml();
    std::string form = protocol::SignedFormBody(payload, Key(), protocol::DigestCase::Lower);
    auto decoded = protocol::VerifySignedRequest(form, Key());
    if (!decoded.ok) state.SkipWithError("envelope refused");
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}

void BM_RawZlib(benchmark::State& state) {
  std::string bytes =
      gbk::FromUtf8(protocol::BuildRequestText("8101", Body(static_cast<size_t>(state.range(0)))));
  for (auto _ : state) {
    std::string packed = protocol::Deflate(bytes);
    std::string back = protocol::Inflate(packed);
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_RawZlib)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopePlain)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopePooled)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // One round of large deflates first, so the allocator has settled before the
  // first measured benchmark and every benchmark meets it in the same state.
  std::string warm = Body(1 << 20);
  for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(protocol::Inflate(protocol::Deflate(warm)));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
