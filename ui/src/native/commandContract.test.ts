// @vitest-environment jsdom
// The page's calls against the native command table (commandTable.ts, generated from it): each
// wrapper calls a command the table holds for the page, sends only keys the command declares and
// every key it requires; and the page calls every command the table holds for it. The types the
// wrappers answer and send are the commands' own (CommandTypes, generated with it): the type checker
// refuses the wrong ones below.
import { COMMAND_TABLE } from "@/native/commandTable";
import { ipcApi } from "@/native/ipcApi";
import type { InstallBatchResult, ScanResult } from "@/native/records";
import { installBridge } from "@tests/standInBridge";

type Declared = { use: string; arguments: readonly string[] };
const table: Record<string, Declared> = COMMAND_TABLE;
const wrappers = Object.entries(ipcApi) as [string, (...args: unknown[]) => Promise<unknown>][];

// Every parameter given, so the wrapper sends every key it can.
async function callOf(wrapper: (...args: unknown[]) => Promise<unknown>) {
  const { calls } = installBridge(Object.fromEntries(Object.keys(table).map((name) => [name, () => null])));
  await wrapper("a", "b", "c", "d");
  expect(calls).toHaveLength(1);
  return calls[0]!;
}

describe("the page's commands", () => {
  it.each(wrappers)("%s sends what its command declares", async (_, wrapper) => {
    const { name, args } = await callOf(wrapper);
    const declared = table[name];
    expect(declared, `${name} is in the command table`).toBeDefined();
    expect(declared!.use).toBe("page");
    const keys = declared!.arguments.map((key) => key.replace(/\?$/, ""));
    const required = declared!.arguments.filter((key) => !key.endsWith("?"));
    expect(keys).toEqual(expect.arrayContaining(Object.keys(args)));
    expect(Object.keys(args)).toEqual(expect.arrayContaining(required));
  });

  it("are every command the table holds for the page, and none it holds for tooling", async () => {
    const called = new Set<string>();
    for (const [, wrapper] of wrappers) called.add((await callOf(wrapper)).name);
    const forPage = Object.keys(table).filter((name) => table[name]!.use === "page");
    expect([...called].sort()).toEqual(forPage.sort());
  });
});

// Never called: only the type checker reads these.
export function typesOfTheAnswersAndArguments(): Promise<unknown>[] {
  const batch: Promise<InstallBatchResult> = ipcApi.installPackage("id", "/retail");
  // @ts-expect-error an install answers its batch, not a scan
  const wrongAnswer: Promise<ScanResult> = ipcApi.installPackage("id", "/retail");
  // @ts-expect-error a package id is a text
  const wrongArgument = ipcApi.installPackage(5, "/retail");
  return [batch, wrongAnswer, wrongArgument];
}
