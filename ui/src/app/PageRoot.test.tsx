import { render, screen } from "@testing-library/react";
import { afterEach } from "vitest";
import { PageRoot } from "@/app/PageRoot";

afterEach(() => {
  delete window.quillmarrow;
});

describe("PageRoot", () => {
  it("says it runs in the app when the shell's bridge is present", () => {
    window.quillmarrow = { invoke: async () => null, listen: async () => () => {}, windowLabel: "main" };
    render(<PageRoot />);
    expect(screen.getByTestId("host")).toHaveTextContent("Running in the app (window main)");
  });

  it("says it runs in a browser without the bridge", () => {
    render(<PageRoot />);
    expect(screen.getByTestId("host")).toHaveTextContent("Running in a browser");
  });
});
