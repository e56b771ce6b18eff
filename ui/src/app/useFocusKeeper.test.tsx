import { render } from "@testing-library/react";
import { useFocusKeeper } from "@/app/useFocusKeeper";
import { NextActionList } from "@/features/readiness/NextActionList";
import type { ReadinessRow } from "@/features/readiness/model";
import { row } from "@tests/fixtures/readinessRows";

const missing = (id: string) => row({ id, status: "Missing", installedVersion: "" });

function Frame({ rows, busy }: { rows: ReadinessRow[]; busy: boolean }) {
  useFocusKeeper();
  return (
    <main tabIndex={-1}>
      <NextActionList rows={rows} busy={busy} recentlyFixed={[]} onRowAction={() => {}} />
    </main>
  );
}

const buttonOf = (id: string) => document.querySelector<HTMLElement>(`[data-row-id="${id}"] button`)!;

describe("focus after a row's action", () => {
  it.each([
    ["the row after it", ["A", "B", "C"], "A", ["B", "C"], () => buttonOf("B")],
    ["the row before it when it was the last", ["A", "B", "C"], "C", ["A", "B"], () => buttonOf("B")],
    ["the list when none is left", ["A"], "A", [], () => document.querySelector("ul")],
  ])("goes to %s when the row leaves the list", async (_, before, acted, after, expected) => {
    const { rerender } = render(<Frame rows={before.map(missing)} busy={false} />);
    buttonOf(acted).focus();
    // The action runs with every row's button disabled, and its row leaves when the scan answers.
    rerender(<Frame rows={before.map(missing)} busy />);
    rerender(<Frame rows={after.map(missing)} busy />);
    rerender(<Frame rows={after.map(missing)} busy={false} />);
    await vi.waitFor(() => expect(document.activeElement).toBe(expected()));
  });
});
