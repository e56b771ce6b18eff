import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { applyCanvasOps, EMPTY_CANVAS } from "@/features/coach/canvas";
import { CoachCanvas, isFreshPanel } from "@/features/coach/CoachCanvas";
import { CoachFindingCard } from "@/features/coach/CoachFindingCard";
import { CoachInlineText } from "@/features/coach/CoachInlineText";
import { citationChip, safeCoachLink } from "@/features/coach/coachLinks";
import { parseInlineMarkup } from "@/features/coach/inlineMarkup";
import { trendImproved, trendPath } from "@/features/coach/trendPath";

const sectionSpec = (title: string) => ({ root: "s", elements: { s: { type: "Section", props: { title } } } });

describe("coach inline markup", () => {
  it("draws ability, time and class marks and keeps the words between them", () => {
    const { container } = render(
      <CoachInlineText text="Use **Bloodlust** at :time[2:15] when ::class[Tolvar]{Mage} soaks" />,
    );
    expect(container.textContent).toBe("Use Bloodlust at 2:15 when Tolvar soaks");
    expect(screen.getByText("Bloodlust").tagName).toBe("STRONG");
    expect(screen.getByText("2:15")).toHaveClass("coach-mono");
    expect(screen.getByText("Tolvar")).toHaveStyle({ color: "#3FC7EB" });
  });

  it.each([
    ["[guide](ftp://x.org/a)", null],
    ["[guide](notes/plan.md)", null],
    ["[guide](https:x.org)", "https:x.org"],
  ])("links %s only when safe", (markup, href) => {
    render(<CoachInlineText text={markup} />);
    const word = screen.getByText("guide");
    expect(word.closest("a")?.getAttribute("href") ?? null).toBe(href);
  });

  it("ends a link address at the first closing bracket and nests nothing", () => {
    expect(parseInlineMarkup("[w](https://x.org/a_(b)) tail")).toEqual([
      { kind: "link", text: "w", url: "https://x.org/a_(b" },
      { kind: "text", text: ") tail" },
    ]);
    expect(parseInlineMarkup("* not* and *yes* and **a*b**")).toEqual([
      { kind: "text", text: "* not* and " },
      { kind: "emphasis", text: "yes" },
      { kind: "text", text: " and *" },
      { kind: "emphasis", text: "a" },
      { kind: "text", text: "b**" },
    ]);
    expect(parseInlineMarkup(":dmg[] ==hi== `c`")).toEqual([
      { kind: "text", text: ":dmg[] " },
      { kind: "highlight", text: "hi" },
      { kind: "text", text: " " },
      { kind: "code", text: "c" },
    ]);
  });
});

describe("coach links and citation chips", () => {
  it.each([
    ["  https://x.org/a ", "https://x.org/a"],
    ["HTTP://x.org", "HTTP://x.org"],
    ["mailto:a@b.org", "mailto:a@b.org"],
    ["javascript:alert(1)", null],
    ["data:text/html,x", null],
    ["/relative/path", null],
    ["", null],
  ])("reads %j as the link %j", (url, expected) => {
    expect(safeCoachLink(url)).toBe(expected);
  });

  it.each([
    [{ label: "wcl pull 3" }, "wcl", "wcl pull 3", null],
    [
      { label: "", url: "https://www.warcraftlogs.com/reports/a" },
      "wcl",
      "www.warcraftlogs.com",
      "https://www.warcraftlogs.com/reports/a",
    ],
    [{ label: "Boss corpus" }, "corpus", "Boss corpus", null],
    [{ label: "", url: "https://www.icy-veins.com/x" }, "web", "icy-veins.com", "https://www.icy-veins.com/x"],
    [{ label: "  ", url: "javascript:x" }, "session", "Session note", null],
    [{ label: "Plan", kind: "rle" }, "rle", "Plan", null],
  ])("makes the chip of %j", (citation, kind, label, link) => {
    expect(citationChip(citation)).toEqual({ kind, label, link });
  });
});

describe("coach trend strip", () => {
  it("draws the sparkline path and tells an improvement by direction", () => {
    expect(trendPath([10, 8, 6])).toBe("M 0.00 6.00 L 50.00 20.00 L 100.00 34.00");
    expect(trendPath([5, 5])).toBe("M 0.00 20.00 L 100.00 20.00");
    expect(trendImproved([10, 8, 6], "lower-is-better")).toBe(true);
    expect(trendImproved([10, 8, 6], "higher-is-better")).toBe(false);
  });
});

describe("coach canvas display", () => {
  it("marks panels touched less than 12 seconds ago as fresh", () => {
    const now = 100_000;
    expect(isFreshPanel(now - 5_000, now)).toBe(true);
    expect(isFreshPanel(now - 13_000, now)).toBe(false);
    expect(isFreshPanel(0, now)).toBe(false);
  });

  it("draws hero, main and dock panels and nothing for the empty canvas", () => {
    const { container, rerender } = render(<CoachCanvas state={EMPTY_CANVAS} />);
    expect(container).toBeEmptyDOMElement();
    const state = applyCanvasOps(
      EMPTY_CANVAS,
      {
        ops: [
          { op: "set", slot: "hero", panel: { id: "h", severity: "critical", spec: sectionSpec("Hero panel") } },
          { op: "append", slot: "dock", panel: { id: "d", spec: { root: "x", elements: {} } } },
        ],
      },
      Date.now(),
    );
    rerender(<CoachCanvas state={state} />);
    expect(screen.getByText("Hero panel").closest("article")).toHaveAttribute("data-fresh", "true");
    expect(screen.getByText("Generated UI could not render")).toBeInTheDocument();
  });
});

describe("coach finding cards", () => {
  const finding = {
    id: "f",
    guildSlug: "g",
    severity: "warning",
    title: "Soak **late**",
    body: "",
    citations: [],
    createdAt: 1,
  };

  it("draws a v3 frame card and marks it live", () => {
    render(
      <CoachFindingCard
        finding={{
          ...finding,
          frame: { v: 3, kind: "coach-ui-frame", severity: "critical", data: { spec: sectionSpec("Frame body") } },
        }}
        live
      />,
    );
    expect(screen.getByText("Frame body")).toBeInTheDocument();
    expect(screen.getByText("live")).toBeInTheDocument();
  });

  it("draws a v2 panel card with its suggestion, failure modes and citations, without an icon for an unknown severity", () => {
    render(
      <CoachFindingCard
        finding={{
          ...finding,
          panel: {
            v: 2,
            kind: "coach-ui",
            severity: "notice",
            title: "Old panel",
            scope: "encounter",
            pullRefs: [3, 4],
            suggest: "Move **left**",
            failureModes: ["Late soak"],
            citations: [{ label: "WCL pull 4" }],
            data: { spec: sectionSpec("Panel body") },
          },
        }}
        live={false}
      />,
    );
    expect(screen.getByTestId("panel-chip").querySelector("svg")).toBeNull();
    expect(screen.getByText("pull 3, 4")).toBeInTheDocument();
    expect(screen.getByText("Failure modes")).toBeInTheDocument();
    expect(screen.getByText("left").tagName).toBe("STRONG");
    expect(screen.getByText("wcl")).toBeInTheDocument();
    expect(screen.queryByText("live")).toBeNull();
  });

  it("falls back to a card saying the panel is missing, with the body after the sentence", () => {
    const { container } = render(
      <CoachFindingCard finding={{ ...finding, body: "two words", frame: { v: 3 } }} live={false} />,
    );
    expect(screen.getByText("Coach output missing v2 UI")).toBeInTheDocument();
    expect(container.querySelector("p")?.textContent).toBe(
      "This finding did not include a valid v: 2 coach-ui payload. two words",
    );
    expect(screen.getByText("late").tagName).toBe("STRONG");
  });
});
