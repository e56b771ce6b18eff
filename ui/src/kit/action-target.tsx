// The words after a control's visible label that name what it acts on, heard but not shown: rows of
// the same action read apart ("Keep Old Raid Frames"), and the name still begins with the label. The
// space before them is the control's own text, so no name runs the two together.
export function ActionTarget({ text }: { text: string }) {
  return (
    <>
      {" "}
      <span className="sr-only">
        <bdi>{text}</bdi>
      </span>
    </>
  );
}
