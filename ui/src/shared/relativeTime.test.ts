import { timeAgo } from "@/shared/relativeTime";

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
