// The page half of the bridge against a stand-in for the shell's message handler, which replies the
// way the shell does: every reply is the message of a rejection ("=", "~" or "!" and its text).
import { Channels } from "@/native/pageBridge/channels";
import { HELD_TEXT_MARKER, HELD_VALUE_MARKER, HeldTexts } from "@/native/pageBridge/heldTexts";
import { DELIVER_GLOBAL, installPageBridge } from "@/native/pageBridge/installPageBridge";
import { makeInvoke } from "@/native/pageBridge/invoke";
import type { NativeBridge } from "@/native/bridge";

type Posted = { name: string; args: string; held: string[]; key: string };

// The shell: each message is read and answered with the reply the test gives for it.
function shell(reply: (posted: Posted) => string | Error | "resolve") {
  const posted: Posted[] = [];
  const handler = {
    postMessage(message: string) {
      const call = JSON.parse(message) as Posted;
      posted.push(call);
      const answer = reply(call);
      if (answer === "resolve") return Promise.resolve(undefined);
      return Promise.reject(answer instanceof Error ? answer : { message: answer });
    },
  };
  return { handler, posted };
}

const settled = (promise: Promise<unknown>) =>
  promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );

describe("installing the page bridge", () => {
  it("installs a frozen global with the window's label once, and only where the shell's handler is", () => {
    const { handler } = shell(() => "=null");
    const page: Record<string, unknown> = { webkit: { messageHandlers: { quillmarrow: handler } } };
    installPageBridge("boss-tool-overlay-x", "window-key", page);
    const bridge = page.quillmarrow as NativeBridge;
    expect(bridge.windowLabel).toBe("boss-tool-overlay-x");
    expect(Object.isFrozen(bridge)).toBe(true);
    expect(Object.values(bridge)).not.toContain("window-key");
    expect(Object.keys(page)).toEqual(["webkit", "quillmarrow"]);
    expect(typeof page[DELIVER_GLOBAL]).toBe("function");

    installPageBridge("main", "window-key", page);
    expect(page.quillmarrow).toBe(bridge);

    const browserPage: Record<string, unknown> = {};
    installPageBridge("main", "window-key", browserPage);
    expect(browserPage).toEqual({});
  });
});

describe("a command call", () => {
  it.each([
    [
      "resolves with the parsed answer, its member order kept",
      '={"z":1,"a":[true,null]}',
      { value: { z: 1, a: [true, null] } },
    ],
    ["resolves with null for an empty answer", "=null", { value: null }],
    ["rejects with the error text", "!Manifest load failed: x", { error: "Manifest load failed: x" }],
    ["rejects with WebKit's own message", new Error("the web view went away"), { error: "the web view went away" }],
    ["rejects when the reply was lost", "resolve", { error: "the app sent no readable answer to scan" }],
    ["rejects with a text when the answer is not JSON", "=not JSON", { error: expect.any(String) }],
  ] as const)("%s", async (_, reply, expected) => {
    const { handler } = shell(() => reply);
    const invoke = makeInvoke(handler, new HeldTexts(), "window-key");
    expect(await settled(invoke("scan", { retailPath: "/games/_retail_" }))).toEqual(expected);
  });

  it("posts the name and the arguments as JSON text, keeps the answer's member order, and refuses arguments JSON cannot write", async () => {
    const { handler, posted } = shell(() => '={"z":1,"a":2}');
    const invoke = makeInvoke(handler, new HeldTexts(), "window-key");
    expect(Object.keys((await invoke("scan")) as object)).toEqual(["z", "a"]);
    await invoke("install_package", { packageId: "BigWigs", retailPath: "/r" });
    expect(posted).toEqual([
      { name: "scan", args: "{}", held: [], key: "window-key" },
      { name: "install_package", args: '{"packageId":"BigWigs","retailPath":"/r"}', held: [], key: "window-key" },
    ]);

    const circular: Record<string, unknown> = {};
    circular.self = circular;
    const outcome = await settled(invoke("scan", circular));
    expect(typeof (outcome as { error: unknown }).error).toBe("string");
    expect(posted).toHaveLength(2);
  });
});

describe("held texts", () => {
  const longText = "w".repeat(5000);
  const heldValue = `{"__proto__":{"b":2},"rows":[{"id":"r1","note":${JSON.stringify(`${HELD_TEXT_MARKER}1`)}}]}`;
  // The first answer carries the texts; the later ones name them only.
  const replies = [
    `~${JSON.stringify([
      { 1: longText, 2: heldValue },
      { z: `${HELD_TEXT_MARKER}1`, value: `${HELD_VALUE_MARKER}2`, a: 1 },
    ])}`,
    `~${JSON.stringify([{}, { value: `${HELD_VALUE_MARKER}2` }])}`,
  ];

  it("come back in place, member order kept, each held value a copy of its own", async () => {
    let round = 0;
    const { handler, posted } = shell(() => replies[round++]);
    const invoke = makeInvoke(handler, new HeldTexts(), "window-key");

    const first = (await invoke("scan")) as Record<string, unknown>;
    expect(Object.keys(first)).toEqual(["z", "value", "a"]);
    expect(first.z).toBe(longText);
    const value = first.value as { rows: { note: string }[] };
    expect(value.rows[0].note).toBe(longText);
    expect(Object.keys(value)).toEqual(["__proto__", "rows"]);
    expect(Object.getPrototypeOf(value)).toBe(Object.prototype);
    value.rows[0].note = "changed";

    const second = (await invoke("scan")) as { value: { rows: { note: string }[] } };
    expect(posted[1].held.sort()).toEqual(["1", "2"]);
    expect(second.value.rows[0].note).toBe(longText);
    expect(second.value).not.toBe(value);
  });

  it("are dropped least recently used first beyond the limit, never while a call in flight named them", async () => {
    const held = new HeldTexts(10);
    held.keep({ 1: "aaaa", 2: "bbbb" });
    held.restore(`${HELD_TEXT_MARKER}1`);
    held.pin(["2"], 1);
    held.keep({ 3: "cccc" });
    held.trim();
    expect(held.names()).toEqual(["2", "3"]);
    held.pin(["2"], -1);
    held.keep({ 4: "dddd" });
    held.trim();
    expect(held.names()).toEqual(["3", "4"]);

    const { handler } = shell(() => `~${JSON.stringify([{}, [`${HELD_TEXT_MARKER}2`]])}`);
    const outcome = await settled(makeInvoke(handler, held, "window-key")("scan"));
    expect(outcome).toEqual({ error: "the answer names a text the page no longer holds" });
  });
});

describe("event channels", () => {
  it("reach the listeners of their channel until unlistened, past a faulty one", async () => {
    const channels = new Channels();
    const seen: unknown[] = [];
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await channels.listen("coach://finding", () => {
      throw new Error("a faulty listener");
    });
    const stop = await channels.listen("coach://finding", (event) => seen.push(event));
    await channels.listen("coach://activity", () => seen.push("activity"));

    channels.deliver(["coach://finding", '{"id":"f1"}', "app-update://progress", "not read without a listener"]);
    stop();
    channels.deliver(["coach://finding", "2"]);

    expect(seen).toEqual([{ event: "coach://finding", payload: { id: "f1" } }]);
    expect(logged).toHaveBeenCalledTimes(2);
    logged.mockRestore();
    await expect(channels.listen("coach://finding", "not a function" as never)).rejects.toBe(
      "listen needs a handler function",
    );
  });

  it("hand a batch over in emit order across channels, each listener its own events, all within the call", async () => {
    const channels = new Channels();
    const seen: string[] = [];
    await channels.listen("coach://finding", (event) => seen.push(`finding ${String(event.payload)}`));
    await channels.listen("coach://activity", (event) => seen.push(`activity ${String(event.payload)}`));
    const batch: string[] = [];
    for (let n = 0; n < 1000; n += 1) batch.push(n % 3 === 0 ? "coach://activity" : "coach://finding", String(n));

    channels.deliver(batch);

    expect(seen).toEqual(Array.from({ length: 1000 }, (_, n) => `${n % 3 === 0 ? "activity" : "finding"} ${n}`));
  });
});
