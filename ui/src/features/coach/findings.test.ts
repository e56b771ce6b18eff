import { describe, expect, it } from "vitest";
import { failureText } from "@/features/coach/failureText";
import { isLiveFinding, liveFindingOf, mergeLiveFindings, sortByCreatedAt } from "@/features/coach/findings";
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
    const next = mergeLiveFindings(list, [{ ...finding("a", 25), title: "newer a" }]);
    expect(next.map((f) => [f.id, f.title])).toEqual([
      ["b", "b"],
      ["a", "newer a"],
      ["c", "c"],
    ]);
  });

  it("merges a batch as one finding at a time would: the last of an id wins, ties keep their arrival order", () => {
    const batch = [
      finding("d", 20),
      { ...finding("b", 40), title: "moved b" },
      finding("e", 10),
      { ...finding("d", 20), title: "second d" },
      finding("f", 20),
    ];
    const oneByOne = batch.reduce<CoachFinding[]>((shown, live) => mergeLiveFindings(shown, [live]), list);
    expect(mergeLiveFindings(list, batch)).toEqual(oneByOne);
    expect(oneByOne.map((f) => `${f.id}:${f.title}`)).toEqual(["a:a", "e:e", "d:second d", "f:f", "c:c", "b:moved b"]);
  });

  it("keeps ten thousand live findings whole and in their order", () => {
    const flood = Array.from({ length: 10_000 }, (_, n) => finding(`live-${n}`, 1_000 + Math.floor(n / 7)));
    const shown = [0, 2_500, 5_000, 7_500].reduce<CoachFinding[]>(
      (merged, from) => mergeLiveFindings(merged, flood.slice(from, from + 2_500)),
      [],
    );
    expect(shown.map((f) => f.id)).toEqual(flood.map((f) => f.id));
  });

  it.each([
    ["another guild", finding("x", 5, "eu/other/guild")],
    ["the slug in another letter case", finding("x", 5, "US/Illidan/Emberwake")],
    ["a payload that is not an object", "finding"],
    ["a list", [finding("x", 5)]],
  ])("ignores %s", (_, payload) => {
    expect(liveFindingOf(payload, "us/illidan/emberwake")).toBeNull();
  });

  it("counts a finding as live for 90 seconds", () => {
    expect(isLiveFinding(finding("a", 1_000), 90_999)).toBe(true);
    expect(isLiveFinding(finding("a", 1_000), 91_000)).toBe(false);
  });
});

describe("coach failures", () => {
  it("shows an error's message, a text as it is and anything else as JSON", () => {
    expect(failureText(new Error("boom"))).toBe("boom");
    expect(failureText("coach server returned 500 Internal Server Error: boom")).toBe(
      "coach server returned 500 Internal Server Error: boom",
    );
    expect(failureText({ code: 7 })).toBe('{"code":7}');
  });
});
