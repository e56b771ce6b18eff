import { describe, expect, it } from "vitest";
import { reportAge, relativeTime } from "@/features/coach/coachTime";
import { failureText } from "@/features/coach/failureText";
import { isLiveFinding, mergeLiveFinding, sortByCreatedAt } from "@/features/coach/findings";
import type { CoachFinding } from "@/native/records";

const finding = (id: string, createdAt: number, guildSlug = "us/illidan/emberwake"): CoachFinding => ({
  id,
  guildSlug,
  severity: "info",
  title: id,
  body: "",
  citations: [],
  createdAt,
});

describe("coach findings list", () => {
  const list = sortByCreatedAt([finding("b", 20), finding("a", 10), finding("c", 30)]);

  it("keeps findings oldest first", () => {
    expect(list.map((f) => f.id)).toEqual(["a", "b", "c"]);
  });

  it("replaces a finding by id and keeps the order by creation time", () => {
    const next = mergeLiveFinding(list, { ...finding("a", 25), title: "newer a" }, "us/illidan/emberwake");
    expect(next?.map((f) => [f.id, f.title])).toEqual([
      ["b", "b"],
      ["a", "newer a"],
      ["c", "c"],
    ]);
  });

  it.each([
    ["another guild", finding("x", 5, "eu/other/guild")],
    ["the slug in another letter case", finding("x", 5, "US/Illidan/Emberwake")],
    ["a payload that is not an object", "finding"],
    ["a list", [finding("x", 5)]],
  ])("ignores %s", (_, payload) => {
    expect(mergeLiveFinding(list, payload, "us/illidan/emberwake")).toBeNull();
  });

  it("counts a finding as live for 90 seconds", () => {
    expect(isLiveFinding(finding("a", 1_000), 90_999)).toBe(true);
    expect(isLiveFinding(finding("a", 1_000), 91_000)).toBe(false);
  });
});

describe("coach times and failures", () => {
  const now = 100 * 86_400_000;
  it.each([
    [now - 59_000, "just now"],
    [now - 61_000, "1m ago"],
    [now - 3 * 3_600_000, "3h ago"],
    [now - 2 * 86_400_000, "2d ago"],
  ])("shows %d as %s", (at, text) => {
    expect(relativeTime(at, now)).toBe(text);
  });

  it("counts report ages in months after 30 days and shows a dash without a start", () => {
    expect(reportAge(now - 45 * 86_400_000, now)).toBe("1mo ago");
    expect(reportAge(now - 29 * 86_400_000, now)).toBe("29d ago");
    expect(reportAge(0, now)).toBe("—");
  });

  it("shows an error's message, a text as it is and anything else as JSON", () => {
    expect(failureText(new Error("boom"))).toBe("boom");
    expect(failureText("coach server returned 500 Internal Server Error: boom")).toBe(
      "coach server returned 500 Internal Server Error: boom",
    );
    expect(failureText({ code: 7 })).toBe('{"code":7}');
  });
});
