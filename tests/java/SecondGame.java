import java.io.PrintStream;
import java.lang.reflect.Method;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

/** Asks for a second game while one runs, from another thread, and then ends the first. */
public final class SecondGame {
    public static void main(String[] arguments) throws Exception {
        PrintStream out = System.out;
        // The game asks for an advertisement once its main menu is up.
        CompletableFuture<Void> running = new CompletableFuture<>();
        System.setOut(new PrintStream(out, true) {
            @Override
            public void println(String line) {
                super.println(line);
                if (line.equals("ad load")) running.complete(null);
            }
        });
        System.loadLibrary("wordsearch");
        Method play = Activity.method("play");

        CompletableFuture<Object> first = CompletableFuture.supplyAsync(() -> Activity.call(play));
        // Several times the slowest start and end seen on a machine whose every core is busy.
        running.get(180, TimeUnit.SECONDS);
        // A refusal is at once; the deadline only keeps a hung game from stalling the test, and is as
        // long as the others, for a machine as busy.
        Object second =
                CompletableFuture.supplyAsync(() -> Activity.call(play)).get(180, TimeUnit.SECONDS);
        out.println("second " + second);
        out.println("first still running " + !first.isDone());
        Activity.call(Activity.method("quit"));
        out.println("first " + first.get(180, TimeUnit.SECONDS));
    }
}
