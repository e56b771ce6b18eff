// The full text of a failed sign-in: the first line as the headline, the rest (addresses, fixes) in monospace.
export function SignInErrorDetails({ error }: { error: string }) {
  const [headline, ...rest] = error.split("\n");
  return (
    <div className="signin-error" role="alert">
      <div className="signin-error-headline">{headline}</div>
      {rest.map((line, index) =>
        line.trim() === "" ? (
          <div key={index} className="signin-error-gap" />
        ) : (
          <div key={index} className="signin-error-line">
            {line}
          </div>
        ),
      )}
    </div>
  );
}
