import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { CoachFrameRenderer } from "@/features/coach/CoachFrameRenderer";
import { COMPONENT_NAMES } from "@/features/coach/frameCatalog";
import { FRAME_REGISTRY } from "@/features/coach/frameRegistry";

const spec = (elements: Record<string, unknown>, root = Object.keys(elements)[0]!) => ({ root, elements });

describe("coach frame renderer", () => {
  it("has a display routine for every catalogue component and no other", () => {
    expect(Object.keys(FRAME_REGISTRY).sort()).toEqual([...COMPONENT_NAMES].sort());
  });

  it("draws a checked spec from its root with children inside their parents", () => {
    const { container } = render(
      <CoachFrameRenderer
        data={{
          spec: spec({
            frame: {
              type: "CoachFrame",
              props: { title: "Wipe on **Tolvar**", severity: "critical", phase: "P2" },
              children: ["dock", "table"],
            },
            dock: {
              type: "ActionDock",
              props: { items: [{ action: "Swap soak", owner: "Ash", priority: 0, done: true }] },
            },
            table: { type: "EvidenceTable", props: { columns: ["Death"], rows: [{ label: "Ash died" }] } },
            unused: { type: "Section", props: { title: "Never drawn" } },
          }),
        }}
      />,
    );
    expect(container.querySelector('[data-severity="critical"]')).not.toBeNull();
    expect(screen.getByText("Tolvar").tagName).toBe("STRONG");
    expect(screen.getByText("P2")).toBeInTheDocument();
    expect(screen.getByText("Swap soak").closest("li")).toHaveAttribute("data-done", "true");
    expect(screen.getAllByText("critical").map((badge) => badge.getAttribute("data-variant"))).toEqual([
      "destructive",
      "destructive",
    ]);
    expect(screen.getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual(["Death", "Value", "Source"]);
    expect(screen.getByText("-")).toBeInTheDocument();
    expect(screen.getByText("session")).toBeInTheDocument();
    expect(screen.queryByText("Never drawn")).toBeNull();
  });

  it("leaves out a frame head with nothing to show, and shows a lane's empty text only without a children list", () => {
    const { container } = render(
      <CoachFrameRenderer
        data={{
          spec: spec({
            frame: { type: "CoachFrame", props: { severity: "warning" }, children: ["bare", "empty"] },
            bare: { type: "AlertLane", props: { title: "Bare lane", emptyText: "Nothing flagged" } },
            empty: { type: "AlertLane", props: { title: "Empty lane", emptyText: "Also nothing" }, children: [] },
          }),
        }}
      />,
    );
    expect(container.querySelector("header")).toBeNull();
    expect(screen.queryByText("warning")).toBeNull();
    expect(screen.getByText("Nothing flagged")).toBeInTheDocument();
    expect(screen.queryByText("Also nothing")).toBeNull();
  });

  it("shows the check's message instead of anything of a spec that fails", () => {
    render(<CoachFrameRenderer data={{ spec: spec({ a: { type: "script", props: {} } }) }} />);
    expect(screen.getByText("Generated UI could not render")).toBeInTheDocument();
    expect(
      screen.getByText(/^data\.spec\.\u2068elements\.a\.type\u2069 must be one of: CoachFrame, /),
    ).toBeInTheDocument();
  });

  it("opens only http, https and mailto links, in a new window", () => {
    render(
      <CoachFrameRenderer
        data={{
          spec: spec(
            {
              tray: {
                type: "SourceTray",
                props: {
                  sources: [
                    { label: "Log", url: "https://www.warcraftlogs.com/reports/abc", kind: "wcl" },
                    { label: "Mail", url: "mailto:raid@example.org" },
                    { label: "Script", url: "javascript:alert(1)" },
                    { label: "Local", url: "file:///etc/passwd" },
                  ],
                },
              },
              text: { type: "TextBlock", props: { body: "[guide](ftp://x.org/a) and [plan](https://x.org/p)" } },
            },
            "tray",
          ),
        }}
      />,
    );
    const links = screen.getAllByRole("link");
    expect(links.map((link) => link.getAttribute("href"))).toEqual([
      "https://www.warcraftlogs.com/reports/abc",
      "mailto:raid@example.org",
    ]);
    links.forEach((link) => {
      expect(link).toHaveAttribute("target", "_blank");
      expect(link.getAttribute("rel")).toContain("noreferrer");
    });
    expect(screen.getByText("Script").closest("a")).toBeNull();
    expect(screen.getByText("Local").closest("a")).toBeNull();
  });

  it("shows elements only while their condition holds against the spec's state", () => {
    render(
      <CoachFrameRenderer
        data={{
          spec: spec({
            root: { type: "Section", props: {}, children: ["shown", "hidden"] },
            shown: { type: "TextBlock", props: { body: "Visible" }, visible: { $state: "/open", eq: true } },
            hidden: { type: "TextBlock", props: { body: "Hidden" }, visible: { $state: "/open", eq: false } },
          }),
          state: { open: true },
        }}
      />,
    );
    expect(screen.getByText("Visible")).toBeInTheDocument();
    expect(screen.queryByText("Hidden")).toBeNull();
  });
});
