import { coachTimeAgo, reportAge, timeAgo } from "@/shared/relativeTime";

const NOW = Date.parse("2026-12-15T12:00:00Z");
const MINUTE = 60_000;

describe("timeAgo", () => {
  it.each([
    ["", "—"],
    ["not a date", "not a date"],
    [new Date(NOW + 5 * MINUTE).toISOString(), "just now"],
    [new Date(NOW - 59_000).toISOString(), "just now"],
    [new Date(NOW - 59 * MINUTE).toISOString(), "59m ago"],
    [new Date(NOW - 60 * MINUTE).toISOString(), "1h ago"],
    [new Date(NOW - 23 * 60 * MINUTE - 59 * MINUTE).toISOString(), "23h ago"],
    [new Date(NOW - 6 * 24 * 60 * MINUTE).toISOString(), "6d ago"],
    [new Date(NOW - 13 * 24 * 60 * MINUTE).toISOString(), "1w ago"],
    ["2026-11-10T12:00:00+00:00", "5w ago"],
  ])("reads %s as %s", (value, expected) => {
    expect(timeAgo(value, NOW)).toBe(expected);
  });
});

describe("the coach's times", () => {
  const now = 100 * 86_400_000;
  it.each([
    [now - 59_000, "just now"],
    [now - 61_000, "1m ago"],
    [now - 3 * 3_600_000, "3h ago"],
    [now - 2 * 86_400_000, "2d ago"],
  ])("shows %d as %s", (at, text) => {
    expect(coachTimeAgo(at, now)).toBe(text);
  });

  it("counts report ages in months after 30 days and shows a dash without a start", () => {
    expect(reportAge(now - 45 * 86_400_000, now)).toBe("1mo ago");
    expect(reportAge(now - 29 * 86_400_000, now)).toBe("29d ago");
    expect(reportAge(0, now)).toBe("—");
  });
});
