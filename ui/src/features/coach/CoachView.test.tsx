import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { installBridge, type Answer } from "@tests/standInBridge";
import { testFrame } from "@tests/testFrame";
import { CoachView } from "@/features/coach/CoachView";
import { TooltipProvider } from "@/kit/tooltip";
import { isolate } from "@/kit/isolate";

const TYPED = "US/Illidan/Emberwake";
const GUILD = "us/illidan/emberwake";

const finding = (id: string, createdAt: number, fields: Record<string, unknown> = {}) => ({
  id,
  guildSlug: GUILD,
  severity: "info",
  title: `Finding ${id}`,
  body: "",
  citations: [],
  createdAt,
  ...fields,
});

function coachAnswers(overrides: Record<string, Answer> = {}): Record<string, Answer> {
  return {
    coach_start_session: () => ({ guildSlug: GUILD, startedAt: 1 }),
    coach_stop_session: () => null,
    coach_list_findings: () => ({ findings: [finding("b", 2000), finding("a", 1000)] }),
    coach_list_dossiers: () => ({ observations: [] }),
    coach_list_activity: () => ({ activity: [] }),
    coach_start_event_streams: () => null,
    coach_stop_event_streams: () => null,
    coach_ask: () => ({ ok: true, accepted: true, askId: "q1" }),
    coach_clear: () => null,
    coach_export_findings: () => null,
    "plugin:dialog|save": () => "/tmp/findings.md",
    ...overrides,
  };
}

function renderView() {
  const { setStatus, wrapper } = testFrame();
  const view = render(
    <TooltipProvider>
      <CoachView />
    </TooltipProvider>,
    { wrapper },
  );
  return { setStatus, ...view };
}

async function startSession(user: ReturnType<typeof userEvent.setup>) {
  await user.type(screen.getByPlaceholderText(GUILD), TYPED);
  await user.click(screen.getByRole("button", { name: /Start session/ }));
  await screen.findByText("Finding a");
}

describe("coach view", () => {
  beforeEach(() => window.localStorage.clear());

  it("asks for a guild slug before starting", async () => {
    const bridge = installBridge(coachAnswers());
    renderView();
    await userEvent.click(screen.getByRole("button", { name: /Start session/ }));
    expect(screen.getByTestId("coach-banner")).toHaveTextContent("Enter a guild slug like us/illidan/emberwake.");
    expect(bridge.calls).toEqual([]);
  });

  it("watches the guild in the form the service answered, merges live findings and stops cleanly", async () => {
    const bridge = installBridge(coachAnswers());
    const user = userEvent.setup();
    const { setStatus } = renderView();
    await startSession(user);

    expect(window.localStorage.getItem("qmw.coach.guild")).toBe(GUILD);
    expect(setStatus).toHaveBeenCalledWith(`Marshal 14 watching ${isolate(GUILD)}.`);
    const [list] = bridge.callsOf("coach_list_findings");
    expect(list!.args.guildSlug).toBe(GUILD);
    expect(Date.now() - (list!.args.sinceMs as number)).toBeGreaterThanOrEqual(21_600_000);
    await waitFor(() => expect(bridge.listening("coach://finding")).toBe(1));
    expect(bridge.callsOf("coach_start_event_streams")[0]!.args).toEqual({ guildSlug: GUILD });
    expect(bridge.callsOf("coach_list_dossiers")[0]!.args).toEqual({ guildSlug: GUILD, limit: 8 });
    expect(screen.getAllByText(/^Finding /).map((node) => node.textContent)).toEqual(["Finding a", "Finding b"]);

    await act(async () => {
      bridge.emit("coach://finding", finding("x", 500, { guildSlug: "eu/other/guild", title: "Other guild" }));
      bridge.emit("coach://finding", finding("a", Date.now(), { title: "Finding a again" }));
    });
    expect(screen.queryByText("Other guild")).toBeNull();
    expect(screen.getAllByText(/^Finding /).map((node) => node.textContent)).toEqual(["Finding b", "Finding a again"]);
    expect(screen.getByTestId("coach-pill")).toHaveTextContent("Marshal 14 watching · last finding just now");

    await user.click(screen.getByRole("button", { name: /Stop/ }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Marshal 14 stopped."));
    expect(bridge.callsOf("coach_stop_session")[0]!.args).toEqual({ guildSlug: GUILD });
    expect(bridge.callsOf("coach_stop_event_streams")).toHaveLength(1);
    expect(bridge.listening("coach://finding")).toBe(0);
    expect(screen.queryByRole("button", { name: /Clear all/ })).toBeNull();
    expect(screen.getByRole("button", { name: /Export/ })).toBeInTheDocument();
    expect(screen.getByTestId("coach-pill")).toHaveTextContent("Marshal 14 idle");
  });

  it("replaces the list on every poll and feeds the canvas from findings that carry one", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const heroOp = (id: string, title: string) => ({
        v: 1,
        kind: "coach-ui-canvas",
        ops: [
          {
            op: "set",
            slot: "hero",
            panel: { id, spec: { root: "s", elements: { s: { type: "Section", props: { title } } } } },
          },
        ],
      });
      let polled = [
        finding("a", 1000),
        finding("c", 1500, { title: "Canvas finding", canvas: heroOp("h", "Polled hero") }),
      ];
      const bridge = installBridge(coachAnswers({ coach_list_findings: () => ({ findings: polled }) }));
      const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
      renderView();
      await startSession(user);
      expect(screen.getByText("Polled hero")).toBeInTheDocument();
      expect(screen.queryByText("Canvas finding")).toBeNull();
      await waitFor(() => expect(bridge.listening("coach://finding")).toBe(1));

      await act(async () =>
        bridge.emit("coach://finding", finding("live", Date.now(), { canvas: heroOp("h2", "Live hero") })),
      );
      await act(async () => bridge.emit("coach://finding", finding("d", Date.now(), { title: "Live only" })));
      expect(screen.getByText("Live hero")).toBeInTheDocument();
      expect(screen.getByText("Live only")).toBeInTheDocument();

      polled = [finding("b", 2000)];
      await act(async () => vi.advanceTimersByTimeAsync(5100));
      expect(bridge.callsOf("coach_list_findings")).toHaveLength(2);
      expect(screen.queryByText("Live only")).toBeNull();
      expect(screen.getByText("Finding b")).toBeInTheDocument();
      expect(screen.queryByTestId("coach-canvas")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("shows a failed start in the banner and the error state", async () => {
    installBridge(
      coachAnswers({ coach_start_session: () => Promise.reject("coach server returned 403 Forbidden: officers only") }),
    );
    const user = userEvent.setup();
    const { setStatus } = renderView();
    await user.type(screen.getByPlaceholderText(GUILD), GUILD);
    await user.click(screen.getByRole("button", { name: /Start session/ }));
    expect(await screen.findByText("coach server returned 403 Forbidden: officers only")).toBeInTheDocument();
    expect(setStatus).toHaveBeenLastCalledWith("Marshal 14 failed to start.");
    expect(screen.getByTestId("coach-pill")).toHaveTextContent("Marshal 14 error");
  });

  it("sends a live question with its context, then clears and exports the findings", async () => {
    const bridge = installBridge(coachAnswers());
    const user = userEvent.setup();
    const { setStatus } = renderView();
    await startSession(user);

    await user.click(screen.getByRole("button", { name: "Scope: This pull" }));
    await user.click(await screen.findByRole("menuitem", { name: /This encounter/ }));
    await user.click(screen.getByRole("button", { name: "Phase: All phases" }));
    await user.click(await screen.findByRole("menuitem", { name: "P2" }));
    const pull = screen.getByPlaceholderText("latest / p11 / fight 12");
    await user.clear(pull);
    await user.type(pull, "fight 12");
    expect(screen.getByTestId("coach-ask")).toHaveTextContent("context: scope=encounter · phase=P2 · pull=fight 12");
    await user.type(screen.getByRole("textbox", { name: "Question" }), "why is Tolvar dying?{Enter}");
    await waitFor(() => expect(bridge.callsOf("coach_ask")).toHaveLength(1));
    expect(bridge.callsOf("coach_ask")[0]!.args).toEqual({
      guildSlug: GUILD,
      text: "[scope=encounter, phase=P2, pull=fight 12] why is Tolvar dying?",
    });
    expect(setStatus).toHaveBeenCalledWith("Marshal 14 analyzing.");
    await waitFor(() => expect(screen.getByRole("textbox", { name: "Question" })).toHaveValue(""));

    await user.click(screen.getByRole("button", { name: /Export/ }));
    await waitFor(() => expect(bridge.callsOf("coach_export_findings")).toHaveLength(1));
    const dialog = bridge.callsOf("plugin:dialog|save")[0]!.args;
    expect(dialog.title).toBe("Export Marshal 14 findings");
    expect(dialog.defaultPath).toMatch(/^Marshal14-findings-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.md$/);
    expect(bridge.callsOf("coach_export_findings")[0]!.args).toMatchObject({
      path: "/tmp/findings.md",
      guildSlug: GUILD,
    });
    expect(setStatus).toHaveBeenCalledWith("Exported 2 findings.");

    await user.click(screen.getByRole("button", { name: /Clear all/ }));
    await waitFor(() => expect(setStatus).toHaveBeenCalledWith("Marshal 14 findings cleared."));
    expect(bridge.callsOf("coach_clear")[0]!.args).toEqual({ guildSlug: GUILD });
  });

  it("pins a question to a report link pasted in the question when the link field is blank", async () => {
    const bridge = installBridge(coachAnswers());
    const user = userEvent.setup();
    const { setStatus } = renderView();
    await startSession(user);
    await user.click(screen.getByRole("button", { name: "Target: Live session" }));
    await user.click(await screen.findByRole("menuitem", { name: /WCL URL/ }));
    const question = screen.getByRole("textbox", { name: "Question" });
    await user.type(question, "https://www.warcraftlogs.com/reports/AbC123#fight=7");
    expect(screen.getByTestId("coach-ask")).toHaveTextContent("target=wcl-url · report=AbC123 · fight=7");
    await user.click(screen.getByRole("button", { name: /Analyze URL/ }));
    await waitFor(() => expect(bridge.callsOf("coach_ask")).toHaveLength(1));
    const text = bridge.callsOf("coach_ask")[0]!.args.text as string;
    expect(text.split("\n")[0]).toBe("[target=specific-wcl-url, reportCode=AbC123, fightId=7]");
    expect(text.split("\n")[5]).toMatch(/^User focus: full wipe review\./);
    expect(setStatus).toHaveBeenCalledWith("Marshal 14 analyzing WCL fight 7.");

    await user.type(screen.getByPlaceholderText(/warcraftlogs\.com\/reports\//), "https://example.com/reports/AbC123");
    await user.click(screen.getByRole("button", { name: /Analyze URL/ }));
    expect(await screen.findByText("Use a warcraftlogs.com report URL.")).toBeInTheDocument();
    expect(window.localStorage.getItem("qmw.coach.wclUrl")).toBe("https://example.com/reports/AbC123");
  });

  it("restores the guild without watching it, and stops the streams when removed while watching", async () => {
    window.localStorage.setItem("qmw.coach.guild", GUILD);
    const bridge = installBridge(coachAnswers());
    const user = userEvent.setup();
    const { unmount } = renderView();
    expect(screen.getByPlaceholderText(GUILD)).toHaveValue(GUILD);
    expect(screen.getByTestId("coach-pill")).toHaveTextContent("Marshal 14 idle");
    expect(bridge.callsOf("coach_list_findings")).toHaveLength(0);
    expect(screen.getByRole("textbox", { name: "Question" })).toBeDisabled();

    await user.click(screen.getByRole("button", { name: /Start session/ }));
    await screen.findByText("Finding a");
    await waitFor(() => expect(bridge.callsOf("coach_start_event_streams")).toHaveLength(1));
    unmount();
    expect(bridge.callsOf("coach_stop_event_streams")).toHaveLength(1);
    expect(bridge.listening("coach://finding")).toBe(0);
  });
});
